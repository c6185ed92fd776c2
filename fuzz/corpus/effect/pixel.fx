TEXTURE tex;
MATRIX WORLD;
TECHNIQUE T0
{
  PASS P0
  {
    Texture[0] = <tex>;
    StencilEnable = True;
    StencilPass = Incr;
    VertexShaderConstant4[0] = <WORLD>;
    VertexShader = decl { } asm { vs.1.1
      dcl_position v0
      dcl_texcoord0 v7
      mov a0.x, v7.x
      m4x4 oPos, v0, c[a0.x + 0]
      mov oT0, v7 };
    PixelShader = asm { ps.1.4
      def c0, 0.5, 0.5, 0.5, 1
      texld r0, t0
      texcrd r1.rgb, t0
      phase
      texld r1, r1
      lrp_sat r0, c0, r0_bx2, 1-r1.a };
  }
}

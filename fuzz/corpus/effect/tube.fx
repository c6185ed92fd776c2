TEXTURE tex;
MATRIX WORLD;
MATRIX VIEWPROJ;
VECTOR alpha;
VECTOR color;

TECHNIQUE T0
{
  
  PASS P0
  {
    Texture[0] = <tex>;
    AlphaOp[0] = SelectArg2;
    AlphaOp[1] = Disable;
    AlphaArg2[0] = Diffuse;
    ColorOp[0] = Modulate;
    ColorOp[1] = Disable;
    ColorArg1[0] = Texture;
    ColorArg2[0] = Diffuse;
    TexCoordIndex[0] = 0;
    ZEnable = True;
    ZWriteEnable = True;
    ShadeMode = Gouraud;
    CullMode = Ccw;
    
    
    VertexShaderConstant4[0] = <WORLD>;
    VertexShaderConstant4[4] = <VIEWPROJ>;
    VertexShaderConstant1[8] = { 0.0000f,0.0000f,0.0000f,0.0000f };
    VertexShaderConstant1[9] = { 1.0000f,1.0000f,1.0000f,1.0000f };
    VertexShaderConstant1[10] = { 0.5000f,0.0000f,0.0000f,0.0000f };
    VertexShaderConstant1[11] = <alpha>;
    VertexShaderConstant1[12] = <color>;
    VertexShaderConstant1[13] = { 3.1416f,0.1592f,6.2832f,4.7124f };
    VertexShaderConstant1[14] = { 0.0000f,1.5708f,1.0000f,3.1416f };
    VertexShaderConstant1[15] = { 0.1667f,0.0083f,0.0002f,0.0000f };
    VertexShaderConstant1[16] = { 0.3333f,0.1333f,0.0540f,0.0000f };
    VertexShaderConstant1[17] = { -0.3333f,0.2000f,-0.1429f,0.0000f };
    VertexShaderConstant1[18] = { 2.0000f,3.0000f,4.0000f,5.0000f };
    VertexShaderConstant1[19] = { 6.0000f,7.0000f,8.0000f,9.0000f };
    
    VertexShader =
    decl
    {
    }
    asm
    {
      vs.1.1
      dcl_position v0
      dcl_normal v3
      dcl_texcoord0 v7
      m4x4 r0,v0,c0
      m3x3 r1,v3,c0
      mov r1.w,c14.x
      m4x4 oPos,r0,c4
      mov r2,c12
      mul oD0,c11,r2
      mov oD0.w,c9.x
      mov r4.x,c10.x
      mul r3.x,c10.x,r1.x
      add r4.x,r4.x,r3.x
      mov oT0.x,r4.x
      mov r4.x,c10.x
      mul r3.x,c10.x,r1.y
      add r4.x,r4.x,r3.x
      mov oT0.y,r4.x
    };
    
    
  }
}

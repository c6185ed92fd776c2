TEXTURE tex;
MATRIX WORLD;
MATRIX VIEWPROJ;
VECTOR longueur;
VECTOR Light;
VECTOR Decal;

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
    AlphaBlendEnable = True;
    SrcBlend = SrcAlpha;
    DestBlend = One;
    ZEnable = False;
    ZWriteEnable = False;
    ShadeMode = Gouraud;
    CullMode = Ccw;
    
    
    VertexShaderConstant4[0] = <WORLD>;
    VertexShaderConstant4[4] = <VIEWPROJ>;
    VertexShaderConstant1[8] = <longueur>;
    VertexShaderConstant1[9] = <Light>;
    VertexShaderConstant1[10] = <Decal>;
    VertexShaderConstant1[11] = { 0.0000f,0.0000f,0.0000f,0.0000f };
    VertexShaderConstant1[12] = { 1.0000f,1.0000f,1.0000f,1.0000f };
    VertexShaderConstant1[13] = { 0.5000f,0.5000f,0.5000f,0.5000f };
    VertexShaderConstant1[14] = { 3.1416f,0.1592f,6.2832f,4.7124f };
    VertexShaderConstant1[15] = { 0.0000f,1.5708f,1.0000f,3.1416f };
    VertexShaderConstant1[16] = { 0.1667f,0.0083f,0.0002f,0.0000f };
    VertexShaderConstant1[17] = { 0.3333f,0.1333f,0.0540f,0.0000f };
    VertexShaderConstant1[18] = { -0.3333f,0.2000f,-0.1429f,0.0000f };
    VertexShaderConstant1[19] = { 2.0000f,3.0000f,4.0000f,5.0000f };
    VertexShaderConstant1[20] = { 6.0000f,7.0000f,8.0000f,9.0000f };
    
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
      mov r1.w,c15.x
      sub r2,r0,c9
      dp3 r5,r2,r1
      sge r3,r5,c11
      mov r6,r0
      dp3 r9,r2,r2
      rsq r10,r9.w
      mul r8,r2,r10
      mul r7,r3,r8
      mul r5,c8,r7
      add r6,r6,r5
      mov r4,r6
      m4x4 oPos,r4,c4
      sub oD0,c13,r3
      mov oT0,v7
    };
    
    
  }
  
  PASS P1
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
    AlphaBlendEnable = True;
    SrcBlend = SrcAlpha;
    DestBlend = One;
    ZEnable = False;
    ZWriteEnable = False;
    ShadeMode = Gouraud;
    CullMode = Cw;
    
    
    VertexShaderConstant4[0] = <WORLD>;
    VertexShaderConstant4[4] = <VIEWPROJ>;
    VertexShaderConstant1[8] = <longueur>;
    VertexShaderConstant1[9] = <Light>;
    VertexShaderConstant1[10] = <Decal>;
    VertexShaderConstant1[11] = { 0.0000f,0.0000f,0.0000f,0.0000f };
    VertexShaderConstant1[12] = { 1.0000f,1.0000f,1.0000f,1.0000f };
    VertexShaderConstant1[13] = { 0.5000f,0.5000f,0.5000f,0.5000f };
    VertexShaderConstant1[14] = { 3.1416f,0.1592f,6.2832f,4.7124f };
    VertexShaderConstant1[15] = { 0.0000f,1.5708f,1.0000f,3.1416f };
    VertexShaderConstant1[16] = { 0.1667f,0.0083f,0.0002f,0.0000f };
    VertexShaderConstant1[17] = { 0.3333f,0.1333f,0.0540f,0.0000f };
    VertexShaderConstant1[18] = { -0.3333f,0.2000f,-0.1429f,0.0000f };
    VertexShaderConstant1[19] = { 2.0000f,3.0000f,4.0000f,5.0000f };
    VertexShaderConstant1[20] = { 6.0000f,7.0000f,8.0000f,9.0000f };
    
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
      mov r1.w,c15.x
      sub r2,r0,c9
      dp3 r5,r2,r1
      sge r3,r5,c11
      mov r6,r0
      dp3 r9,r2,r2
      rsq r10,r9.w
      mul r8,r2,r10
      mul r7,r3,r8
      mul r5,c8,r7
      add r6,r6,r5
      mov r4,r6
      m4x4 oPos,r4,c4
      sub oD0,c13,r3
      mov oT0,v7
    };
    
    
  }
}

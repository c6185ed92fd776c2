vs.1.1
expp r0, c3.w
lit oD0, r0

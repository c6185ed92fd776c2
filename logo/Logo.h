#pragma once

class Renderer;

// The intro logo as the application runs it, once, at start-up: set the
// renderer, logoSetup, logoFrame until it returns true, logoTeardown.
void setLogoRenderer(Renderer* renderer);
void logoSetup();
// Measures the time since the previous frame, polls the SDL events (a key
// released skips to the fade) and draws; true when the sequence has ended.
// A quit event skips to the fade too, and teardown posts it again.
bool logoFrame();
void logoTeardown();

#pragma once

class Renderer;

// The intro logo as the application runs it, once, at start-up: set the
// renderer, logoSetup, logoFrame until it returns true, logoTeardown.
void setLogoRenderer(Renderer* renderer);
void logoSetup();
// Measures the time since the previous frame, polls the SDL events (a key
// or a click ends the intro at once) and draws; true when the sequence has
// ended. A quit event ends it too, and teardown posts it again.
bool logoFrame();
void logoTeardown();

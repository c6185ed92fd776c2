#pragma once

// SDL_ttf's life for the whole process: 1 when it is (already) started, 0
// when TTF_Init failed ("Couldn't initialize TTF: %s\n" on stderr); the next
// call tries again.
int initTextEngine();
void quitTextEngine();
// Counts the starts: a face opened under an earlier start is gone.
int textEngineGeneration();
bool textEngineStarted();

// The process-wide text id counter: ids are never reused, across fonts too.
int takeTextId();
int peekTextId();

#pragma once

// SDL_ttf's life for the whole process: 1 when it is (already) started, 0
// when TTF_Init failed ("Couldn't initialize TTF: %s\n" on stderr); the next
// call tries again.
int initTextEngine();
// Closes every face still open before SDL_ttf stops, so none is leaked.
void quitTextEngine();

typedef struct _TTF_Font TTF_Font;
// Faces are opened and closed here, so that stopping the engine can close
// the ones still open; null when the file cannot be opened.
TTF_Font* openFace(const char* path, int pointSize);
void closeFace(TTF_Font* face);
// Counts the starts: a face opened under an earlier start is gone.
int textEngineGeneration();
bool textEngineStarted();

// The process-wide text id counter: ids are never reused, across fonts too.
int takeTextId();
int peekTextId();

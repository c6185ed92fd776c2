#pragma once

// The engine's own log, "lib3d_log.txt" in the working directory: one line
// per message, the file truncated by the first line of a run. Off unless
// switched on here, or by default in a build compiled with
// DEZZARO_ENGINE_LOG_ON defined.
void setEngineLogEnabled(bool enabled);
bool engineLogEnabled();
void engineLog(const char* message);
// Makes the next line start the file afresh, as at the start of a run.
void restartEngineLog();

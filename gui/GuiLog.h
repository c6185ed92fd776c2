#pragma once

// Where the GUI reports a broken menu script or texts file. The message goes
// to the standard error stream and to the sink; the default sink appends to
// log.txt in the working directory. The application installs its own shell
// log writer so that the first message of a run still empties the file.
using GuiLogSink = void (*)(const char* message);

void setGuiLogSink(GuiLogSink sink);
// printf-style; the text is cut at 1023 bytes.
void guiLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

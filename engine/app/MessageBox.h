#pragma once

namespace eng {

// The engine's message box: a dialog with a title and a message on the
// device, shown by the Java side (the desktop's Java side writes it as one
// line on standard error, like its other dialogs). Returns at once; null
// texts are shown as "". Any thread the JNI utility can attach.
void messageBox(const char* message, const char* title);

} // namespace eng

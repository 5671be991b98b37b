#pragma once

// The script-error recorder: appends a record (the message, a memory line and
// the local time) to fileName in the writable directory, "error.log" when
// fileName is null. After a record in "error.log" it raises the custom event
// "write_lua_callstack", whose handler appends the script call stack. The
// record goes out whole and the file is started afresh when it is full
// (AppendToWritableFile). A null or empty message does nothing; a file that
// cannot be opened loses the record.
void FileLog(const char* message, const char* fileName);

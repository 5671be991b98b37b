#pragma once

namespace VQBaseLib {

// C-library files reached through small handles: a table of 8 open files, a handle is the slot
// number 1-8 and 0 means none. The table is not locked: use it from one thread.

// Opens path with an fopen mode in the first free slot; the handle, or 0 when every slot is in
// use or the file cannot be opened.
int VQ_API_FILE_OPEN(const char* path, const char* mode);
// Closes the file and frees its slot: fclose's result, or -1 for a handle that is not open.
int VQ_API_FILE_CLOSE(int handle);
// fread/fwrite through the handle: the count of whole items moved, 0 for a handle that is not
// open or a negative size or count.
int VQ_API_FILE_READ(void* buffer, int size, int count, int handle);
int VQ_API_FILE_WRITE(const void* buffer, int size, int count, int handle);
// The file's length in bytes, leaving its position at the start; -1 for a handle that is not open.
long VQ_API_FILE_GET_LENGTH(int handle);

} // namespace VQBaseLib

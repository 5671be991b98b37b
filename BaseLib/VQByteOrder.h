#pragma once

namespace VQBaseLib {

// Conversions between host and network (big-endian) byte order, and IPv4 addresses held in
// network byte order.

unsigned short XP_HTONS(unsigned short value);
unsigned short XP_NTOHS(unsigned short value);
unsigned int XP_HTONL(unsigned int value);
unsigned int XP_NTOHL(unsigned int value);

// Dotted-quad text to an address whose first part is the least significant byte (network order
// in memory on a little-endian host). Up to four parts, each read as a decimal (like atoi) from at
// most its first 15 characters, low 8 bits kept; 0 for null.
unsigned int VQ_API_IP_STR2INT(const char* text);
// address as "%d.%d.%d.%d" from its least significant byte up, into out (16 bytes); returns out.
char* VQ_API_IP_INT2STR(unsigned int address, char* out);

} // namespace VQBaseLib

#pragma once

class CMsg;

// The script facade of the game-server connection (sGlobal()->GetNetWork()),
// reached by scripts as the class sNetWork. Main thread only.
class sNetWork {
public:
    // Starts connecting to address and port; a null or empty address
    // reconnects to the last ones given. True when connecting started: the
    // outcome arrives as event 1000 (connected) or 1004 (failed).
    static bool connect(const char* address, unsigned short port);
    static void disconnect();
    // Queues msg's bytes for sending; code (when not 0) becomes the current
    // request code. True when queued on a connection that is connecting or
    // connected; false, logged, when refused (no message, no such connection,
    // longer than 65,535 bytes, the send queue full: see
    // CNetWork::SendReuqest). The message stays the caller's.
    static bool SendMsg(CMsg* msg, int code);
    // The message being delivered; null outside "PressNetWorkMsg".
    static CMsg* GetMsgInterface();
    static void SetNetCode(int code);
    static int GetNetCode();
    // The network library's log level, 0 (silent, the default) to 5.
    static void SetNetLogLev(int level);
    // The protocol table's layout for mode and action; null without an entry.
    static const char* GetNetProtocol(unsigned char mode, unsigned char action, bool first);
    // Reloads the protocol table.
    static void LoadNetConf();
    // Prepares the delivered message for reading: a compressed one (bytes 2
    // and 3 are 0x78 0x9C) is inflated from offset 4 and read as mode 0,
    // action 2. A message without a layout in the protocol table is logged.
    // Always 0.
    static int DecodeMsg();
    // Does nothing: requests are never compressed.
    static void EncodeMsg();
};

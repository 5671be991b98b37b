#pragma once

namespace VQBaseLib {

// What became of a block handed to a proxy hop or a session for sending.
enum SendResult {
    // Queued: written once the connection is up, one packet per step.
    SEND_QUEUED = 1,
    // Dropped: there is no session, or it is stopped and nothing would ever write the block.
    SEND_NO_SESSION = 0,
    // Dropped: longer than one packet of the connection.
    SEND_TOO_LONG = -1,
    // Dropped: the send queue already holds as much as a session queues (a peer that stopped
    // reading must not make the queue grow without end).
    SEND_QUEUE_FULL = -2,
};

} // namespace VQBaseLib

#pragma once

// The device protocol client. Every wait it makes has a bound, so a silent, slow or hostile
// device costs a caller a known time at most (constants in waits.h, progress_timing.h):
//
//   UDP exchanges
//     set-network acknowledgement ............................ 200 ms
//     answer to a JSON write or read ......................... 2.3 s
//   control connection (one per session)
//     connect (send time-out) and writable after it .......... 3 s each
//     writable before a request, then the whole request ...... 3 s, then 10 s
//     login reply, then data-link key ........................ 3 s each
//     reply to a parameter read or write, or a command ....... 3 s per wait
//     status-check reply ..................................... 6 s
//     receive thread: readable (then checks its flag) ........ 1 s, repeated
//     one incoming message once its first byte came .......... 10 s for header and payload,
//                                                              no pause in it over 3 s
//     logout: receive thread ending, a request finishing ..... 6 s, 10 s
//   data connection (file transfer)
//     connect (send time-out) ................................ 10 s
//     key, file-begin request, trailer: each whole send ...... 10 s
//     answer to the key; file-begin answer with its bytes .... 10 s each, all bytes together
//     each file chunk ........................................ 10 s
//     progress: one wait for data ............................ 5 s; 21 silent waits end it
//     progress: one progress message ......................... 10 s
//     progress: percentage not rising ........................ 60 s (result 8)
//     progress phase as a whole .............................. 15 min (result 9)
//   upgrade (core): telnet connect 3 s, each console exchange 5 s; retry pause 10 s

#include "protocol/codes.h"
#include "protocol/device_record.h"
#include "protocol/netlib_tcp.h"
#include "protocol/netlib_udp.h"
#include "protocol/packet_header.h"

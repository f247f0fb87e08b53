#pragma once

#include "protocol/codes.h"
#include "protocol/device_record.h"
#include "protocol/netlib_tcp.h"
#include "protocol/netlib_udp.h"
#include "protocol/packet_header.h"

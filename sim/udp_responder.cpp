#include "udp_responder.h"

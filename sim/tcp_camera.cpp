#include "tcp_camera.h"

#include "bx/bx.h"

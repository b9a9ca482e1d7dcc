#include "driver/roads.h"

/*
 * Defines g_process, which starts with the defaults of its type.
 */
#include "game/process_values.h"

C_PROCESS_VALUES g_process;

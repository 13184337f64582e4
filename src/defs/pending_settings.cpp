/*
 * Provides the storage for the controller file's path, empty at start.
 */
#include "defs/pending_settings.h"

char gControllerFilePath[260] = "";

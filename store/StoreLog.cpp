/*
 * Defines the lcStore logging category, named tarv.store, for the store's warnings.
 */
#include "store/StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "tarv.store")

#pragma once
// Finding the memory card among the storage manager's stores, by its store name compared
// exactly (case and all: "sd memory card" is not "SD Memory Card").
#include "platform/storage.h"

namespace infoquery {

// True with the card's record in `*record` when a store carries `storeName`. Otherwise false,
// and `*record` holds whatever the enumeration left.
bool findCard(platform::Storage& storage, const char16_t* storeName, platform::StoreInfo* record);

// Exact comparison of a terminated name with a store name field, which may fill its
// kStoreNameSize characters without a terminator.
bool sameStoreName(const char16_t (&field)[platform::kStoreNameSize], const char16_t* name);

}  // namespace infoquery

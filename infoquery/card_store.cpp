/*
 * Walks the storage manager's stores until one carries the wanted name, using the caller's record
 * as the buffer for each store in turn.
 */
#include "infoquery/card_store.h"

namespace infoquery {

namespace {

// Needed before each enumeration call, so that the size is set and no text from the previous store
// is left in the name.
void clearRecord(platform::StoreInfo* record) {
    *record = platform::StoreInfo{};
    record->size = platform::kStoreInfoSize;
}

}  // namespace

bool sameStoreName(const char16_t (&field)[platform::kStoreNameSize], const char16_t* name) {
    for (std::size_t i = 0; i < platform::kStoreNameSize; ++i) {
        // Comparing before looking for the terminator keeps the loop inside a short name: a longer
        // field already differs at the name's terminator.
        if (field[i] != name[i]) {
            return false;
        }
        if (name[i] == 0) {
            return true;
        }
    }
    // The field is full; the name matches only when it ends there too.
    return name[platform::kStoreNameSize] == 0;
}

bool findCard(platform::Storage& storage, const char16_t* storeName, platform::StoreInfo* record) {
    clearRecord(record);
    const platform::Handle search = storage.findFirstStore(platform::kStoreManagerPath, record);
    if (!search.valid()) {
        return false;
    }
    bool found = false;
    while (true) {
        if (sameStoreName(record->storeName, storeName)) {
            found = true;
            break;
        }
        clearRecord(record);
        if (!storage.findNextStore(search, record)) {
            break;
        }
    }
    // Both ways out of the loop lead here, so a valid search handle is closed exactly once.
    storage.findCloseStore(search);
    return found;
}

}  // namespace infoquery

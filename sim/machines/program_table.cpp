/*
 * Keeps programs in a map by id; adding an id again replaces its entry.
 */
#include "sim/machines/program_table.h"

namespace sim::machines {

void ProgramTable::add(ProgramInfo program) {
    // Copied out first, because `program` is moved from in the next call.
    std::string id = program.id;
    programs_.insert_or_assign(std::move(id), std::move(program));
}

const ProgramInfo* ProgramTable::find(std::string_view id) const {
    auto it = programs_.find(id);
    return it != programs_.end() ? &it->second : nullptr;
}

}  // namespace sim::machines

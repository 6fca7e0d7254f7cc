/*
 * Builds one query on the stack and returns its run's exit code.
 */
#include "infoquery/info_query_program.h"

#include "infoquery/info_query.h"

namespace infoquery {

std::uint32_t infoQueryMain(platform::System& system) {
    InfoQuery query(system);
    return query.run();
}

}  // namespace infoquery

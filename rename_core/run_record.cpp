/*
 * Works out what one run's search and replacement make of a name, and whether that result differs
 * from it.
 */
#include "rename_core/run_record.h"

#include "rename_core/name_substitution.h"

namespace quillot {

std::optional<std::string> New_name_of(std::string_view name, const Run_record& record)
{
    if (!Contains(name, record.search))
        return std::nullopt;
    return Replace_in_name(name, record.search, record.replacement);
}

bool Changes_name(std::string_view name, const Run_record& record)
{
    const std::optional<std::string> new_name = New_name_of(name, record);
    // A name the replacement leaves as it was counts as unchanged.
    return new_name && *new_name != name;
}

}  // namespace quillot

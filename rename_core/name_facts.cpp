/*
 * Collects, for the count rows given by name_of, the facts rule.Needs() asks for. Rows whose name
 * the rule matches are gathered with their indexes. Natural places are then set over those names
 * in one pass, and dates are read one row at a time through dates_of. facts has one entry per
 * index, and every other row keeps default facts.
 */
#include "rename_core/name_facts.h"

#include "rename_core/io_error.h"
#include "rename_core/natural_order.h"
#include "rename_core/rename_rule.h"

namespace quillot {

std::optional<std::vector<Name_facts>> Facts_of_files(
    const Rename_rule& rule, std::size_t count,
    const std::function<std::optional<std::string_view>(std::size_t)>& name_of, const Dates_of& dates_of,
    const std::function<bool()>& cancelled)
{
    const Facts_needed needed = rule.Needs();
    std::vector<Name_facts> facts(count);
    std::vector<std::size_t> found;
    std::vector<std::string_view> names;
    for (std::size_t index = 0; index < count; ++index) {
        const std::optional<std::string_view> name = name_of(index);
        if (!name)
            continue;
        bool matches = true;
        try {
            matches = rule.Matches(*name);
        } catch (const Io_error&) {
            // The run stops at such a name before it renames it.
        }
        if (!matches)
            continue;
        found.push_back(index);
        names.push_back(*name);
    }
    if (needed.place) {
        // places follows names position by position, so places[k] belongs to row found[k].
        const std::vector<std::uint32_t> places = Natural_places(names);
        for (std::size_t index = 0; index < found.size(); ++index)
            facts[found[index]].place = places[index];
    }
    if (needed.modified || needed.taken) {
        for (const std::size_t index : found) {
            // This is checked before every date read, and a cancel drops all the facts gathered so
            // far.
            if (cancelled())
                return std::nullopt;
            dates_of(index, needed, facts[index]);
        }
    }
    return facts;
}

}  // namespace quillot

// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/rename_rule.h"

#include "rename_core/rule/compiled_pattern.h"
#include "rename_core/rule/name_substitution.h"
#include "rename_core/rule/replacement.h"
#include "rename_core/texts/io_error.h"
#include "rename_core/texts/ui_texts.h"

#include <utility>

namespace quillot {

namespace {

// With no pattern (an empty search text), $0 is the whole part and no other
// group is.
std::uint32_t Whole_part_only(std::string_view replacement, std::string_view reference, std::size_t at)
{
    if (reference != "0")
        Refuse_rule(ui_text::bad_replacement, replacement, at, ui_text::no_such_group);
    return 0;
}

}  // namespace

Rename_rule::Rename_rule() : pieces_(std::make_shared<const Replacement>()) {}

Rename_rule::Rename_rule(std::string search, std::string replacement, Rule_options options)
    : search_(std::move(search)),
      replacement_(std::move(replacement)),
      options_(options)
{
    // Every occurrence of a text whose case counts needs no library either.
    if (!search_.empty() && (options_.ignore_case || options_.regular_expression))
        pattern_ = std::make_shared<const Compiled_pattern>(search_, options_);
    const auto group_of = [&](std::string_view reference, std::size_t at) {
        return pattern_ ? pattern_->Group_of(replacement_, reference, at)
                        : Whole_part_only(replacement_, reference, at);
    };
    pieces_ = std::make_shared<const Replacement>(replacement_, options_, group_of);
}

Rename_rule::~Rename_rule() = default;
Rename_rule::Rename_rule(const Rename_rule&) = default;
Rename_rule& Rename_rule::operator=(const Rename_rule&) = default;
Rename_rule::Rename_rule(Rename_rule&&) noexcept = default;
Rename_rule& Rename_rule::operator=(Rename_rule&&) noexcept = default;

Facts_needed Rename_rule::Needs() const
{
    Facts_needed needed = pieces_->Needs();
    // The counter numbers the files by what its order reads of them.
    if (needed.place)
        switch (options_.counter_order) {
        case Counter_order::modified:
        case Counter_order::modified_descending: needed.modified = true; break;
        case Counter_order::taken:
        case Counter_order::taken_descending: needed.taken = true; break;
        case Counter_order::size:
        case Counter_order::size_descending: needed.size = true; break;
        default: break;
        }
    return needed;
}

namespace {

// No system takes a name this long: it is refused before it goes further.
void Refuse_if_too_long(const std::string& new_name)
{
    if (new_name.size() > name_buffer_capacity)
        throw Io_error(io_code::name_too_long);
}

bool Has_part(std::string_view name, Name_part part)
{
    return part != Name_part::extension || Extension_dot(name) != std::string_view::npos;
}

std::string_view Part_of(std::string_view name, Name_part part)
{
    const Part_range range = Range_of(name, part);
    return name.substr(range.begin, range.end - range.begin);
}

}  // namespace

bool Rename_rule::Matches(std::string_view name) const
{
    if (search_.empty())
        return options_.Makes_names() && Has_part(name, options_.part);
    if (!Has_part(name, options_.part))
        return false;
    const std::string_view part = Part_of(name, options_.part);
    return pattern_ ? pattern_->Matches(part) : Contains(part, search_);
}

std::optional<std::string> Rename_rule::New_name(std::string_view name, const Name_facts* facts) const
{
    if ((search_.empty() && !options_.Makes_names()) || !Has_part(name, options_.part))
        return std::nullopt;
    // Asked without what its fields take (a row a run never reached the
    // facts of): no name is made up.
    if (!facts && Needs().Any())
        throw Io_error(io_code::invalid_parameter);
    // The whole name as it is found: nothing to cut out or put back.
    if (options_.part == Name_part::whole && options_.name_case == Name_case::unchanged) {
        std::optional<std::string> new_name = New_part(name, name, facts);
        if (new_name)
            Refuse_if_too_long(*new_name);
        return new_name;
    }
    const Part_range range = Range_of(name, options_.part);
    std::optional<std::string> part = New_part(name.substr(range.begin, range.end - range.begin), name, facts);
    if (!part)
        return std::nullopt;
    if (options_.name_case != Name_case::unchanged)
        *part = In_case(*part, options_.name_case);
    // An extension made empty takes its dot with it.
    const std::size_t kept_before =
        options_.part == Name_part::extension && part->empty() ? range.begin - 1 : range.begin;
    std::string new_name;
    new_name.reserve(kept_before + part->size() + name.size() - range.end);
    new_name.append(name.substr(0, kept_before)).append(*part).append(name.substr(range.end));
    Refuse_if_too_long(new_name);
    return new_name;
}

std::optional<std::string> Rename_rule::New_part(std::string_view part, std::string_view name,
                                                 const Name_facts* facts) const
{
    if (pattern_)
        return pattern_->New_part(part, *pieces_, name, facts);
    if (!search_.empty())
        return New_part_by_bytes(part, name, facts);
    // An empty search text finds the whole part: an empty replacement keeps
    // it, so that a case alone can be given.
    if (replacement_.empty())
        return std::string(part);
    const std::size_t whole[] = {0, part.size()};
    std::string new_part;
    pieces_->Append(new_part, {part, whole, 1}, name, facts);
    return new_part;
}

std::optional<std::string> Rename_rule::New_part_by_bytes(std::string_view part, std::string_view name,
                                                          const Name_facts* facts) const
{
    if (!options_.every_occurrence && pieces_->Is_plain())
        return Replace_in_name(part, search_, pieces_->Plain_text());
    std::size_t position = part.find(search_);
    if (position == std::string_view::npos)
        return std::nullopt;
    std::string new_part;
    std::size_t copied = 0;
    for (; position != std::string_view::npos; position = part.find(search_, copied)) {
        new_part.append(part.substr(copied, position - copied));
        const std::size_t bounds[] = {position, position + search_.size()};
        pieces_->Append(new_part, {part, bounds, 1}, name, facts);
        copied = position + search_.size();
        if (!options_.every_occurrence || new_part.size() > name_buffer_capacity)
            break;
    }
    new_part.append(part.substr(copied));
    Refuse_if_too_long(new_part);
    return new_part;
}

}  // namespace quillot

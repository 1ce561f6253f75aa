// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/rule/name_substitution.h"
#include "rename_core/rule/rename_rule.h"
#include "rename_core/texts/io_error.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Every occurrence of a text whose case counts, in the plainest words
// std::string has.
std::string Reference_replace_all(const std::string& name, const std::string& search, const std::string& replacement)
{
    std::string result;
    std::size_t copied = 0;
    // Each search resumes after the previous match, so matches never overlap: "aaaa" with "aa" and
    // "b" matches at 0 and 2 and gives "bb".
    for (std::size_t at = name.find(search); at != std::string::npos; at = name.find(search, copied)) {
        result += name.substr(copied, at - copied) + replacement;
        copied = at + search.size();
    }
    // The tail after the last match, or the whole name when nothing matched, is kept as it is.
    return result + name.substr(copied);
}

void Check(const quillot::Rename_rule& rule, const std::string& name)
{
    bool matches = false;
    try {
        // Matches is asked before New_name so that the two answers can be compared below.
        matches = rule.Matches(name);
    } catch (const quillot::Io_error& error) {
        // Reaching the match limit is the only refusal a match may give; it ends the check, since
        // there is no answer to compare.
        if (error.code() != quillot::io_code::match_limit_reached)
            std::abort();
        return;
    }
    try {
        const std::optional<std::string> new_name = rule.New_name(name);
        // What finds a name must make it a new one, and only that.
        if (new_name.has_value() != matches || (new_name && new_name->size() > quillot::name_buffer_capacity))
            std::abort();
        // The plain reference covers only case-sensitive, literal, all-occurrence rules; other
        // options are checked only for agreement with Matches and for size.
        const quillot::Rule_options& options = rule.Options();
        if (new_name && options.every_occurrence && !options.ignore_case && !options.regular_expression &&
            *new_name != Reference_replace_all(name, rule.Search(), rule.Replacement_text()))
            std::abort();
    } catch (const quillot::Io_error& error) {
        // A result too long for the buffer and the match limit are the only failures New_name may
        // raise.
        if (error.code() != quillot::io_code::name_too_long && error.code() != quillot::io_code::match_limit_reached)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    // The options are drawn first; the search takes at most 32 bytes, the replacement at most 300,
    // and the rest is the name.
    const quillot::Rule_options options{provider.ConsumeBool(), provider.ConsumeBool(), provider.ConsumeBool()};
    const std::string search = provider.ConsumeRandomLengthString(32);
    const std::string replacement = provider.ConsumeRandomLengthString(300);
    const std::string name = provider.ConsumeRemainingBytesAsString();
    try {
        // Any other exception escapes and is reported by libFuzzer as a crash.
        Check(quillot::Rename_rule(search, replacement, options), name);
    } catch (const quillot::Rule_error&) {
        // A text that makes no rule is refused, which is all it may do.
    }
    return 0;
}

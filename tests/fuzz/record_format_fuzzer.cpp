// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/history/record_format.h"
#include "rename_core/texts/io_error.h"

#include <cstdlib>
#include <string>

namespace {

// A record held in memory, as the disk would give it back.
class Memory_file : public quillot::State_file {
public:
    explicit Memory_file(std::string bytes) : bytes_(std::move(bytes)) {}
    void Append(std::string_view bytes) override { bytes_ += bytes; }
    void Truncate(std::uint64_t size) override { bytes_.resize(static_cast<std::size_t>(size)); }
    void Flush() override {}
    std::uint64_t Size() override { return bytes_.size(); }
    std::string Read(std::uint64_t offset, std::size_t size) override
    {
        return offset >= bytes_.size() ? std::string() : bytes_.substr(static_cast<std::size_t>(offset), size);
    }
    void Remove() override {}

private:
    std::string bytes_;
};

}  // namespace

// Whatever a damaged, cut or forged record holds, reading it raises nothing
// but the record's own error, and what it hands on is what a run could
// have listed and reached.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Memory_file file(std::string(reinterpret_cast<const char*>(data), size));
    const std::optional<quillot::Record_heading> heading = quillot::Heading_of(file);
    if (!heading)
        return 0;
    std::string check;
    const std::optional<quillot::Record_states> states = quillot::States_of(file, *heading, &check);
    if (!states)
        return 0;
    const std::size_t rows = heading->entry.rows;
    if (states->last && (states->last->rows_done > rows || states->last->rows_maybe_done > rows))
        std::abort();
    std::size_t read = 0;
    try {
        quillot::Read_rows(
            file, *heading, check,
            [&](std::string_view name, std::uint32_t, const quillot::Name_facts&) {
                if (name.empty() || name.find('/') != std::string_view::npos || ++read > rows)
                    std::abort();
            },
            [] {});
    } catch (const quillot::Unreadable_record_error&) {
        return 0;
    }
    if (read != rows)
        std::abort();
    return 0;
}

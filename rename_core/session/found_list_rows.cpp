// SPDX-License-Identifier: GPL-3.0-or-later
#include "rename_core/session/found_list_rows.h"

#include <algorithm>

namespace quillot {

namespace {

bool Starts_with(std::string_view bytes, std::string_view prefix, bool case_sensitive)
{
    const auto same = [case_sensitive](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return case_sensitive ? a == b : lower(a) == lower(b);
    };
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin(), same);
}

}  // namespace

std::string Found_list_rows::Path(std::size_t row) const
{
    const std::lock_guard lock(paths_mutex_);
    return row < paths_.size() ? paths_.at(row) : std::string();
}

Row_mark Found_list_rows::Mark(std::size_t row) const
{
    const std::lock_guard lock(paths_mutex_);
    return row < paths_.size() ? Mark_of_row(*record_, row, paths_.name_at(row), failed_row_ == row) : Row_mark::none;
}

std::string Found_list_rows::Tip(std::size_t row) const
{
    const std::lock_guard lock(paths_mutex_);
    return row < paths_.size() ? Tip_of_row(*record_, row, paths_.name_at(row), failed_row_ == row) : std::string();
}

// Every row starts with the folder: typed ASCII is compared with it once,
// then with the names' bytes, which ASCII text matches as their decoded
// text does (but for the Kelvin sign and the long s, which Unicode folds to
// k and s). A million rows are looked through in milliseconds, where
// decoding each took a quarter of a second.
std::optional<std::size_t> Found_list_rows::First_row_starting_with(std::string_view typed, std::size_t from, bool wrap,
                                                                    bool case_sensitive) const
{
    if (!std::all_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::nullopt;
    const std::lock_guard lock(paths_mutex_);
    const std::string_view folder = paths_.folder();
    const std::string_view in_folder = typed.substr(0, std::min(typed.size(), folder.size()));
    if (shown_ == 0 || !Starts_with(folder, in_folder, case_sensitive))
        return std::nullopt;
    const std::string_view in_name = typed.substr(in_folder.size());
    const std::size_t end = wrap ? from + shown_ : shown_;
    for (std::size_t step = from; step < end; ++step) {
        const std::size_t row = step % shown_;
        if (Starts_with(paths_.name_at(row), in_name, case_sensitive))
            return row;
    }
    return std::nullopt;
}

void Found_list_rows::Clear()
{
    const std::lock_guard lock(paths_mutex_);
    paths_.clear();
    ++clears_;
}

void Found_list_rows::Append(std::string_view path)
{
    const std::lock_guard lock(paths_mutex_);
    paths_.append(path);
}

void Found_list_rows::Reorder(const std::vector<std::uint32_t>& order)
{
    const std::lock_guard lock(paths_mutex_);
    paths_.reorder(order);
    ++clears_;
}

Found_list_rows::Shown_change Found_list_rows::Publish(bool all)
{
    Shown_change change;
    std::size_t count = 0;
    {
        const std::lock_guard lock(paths_mutex_);
        change.emptied = clears_ != clears_shown_;
        clears_shown_ = clears_;
        count = paths_.size();
    }
    if (change.emptied) {
        shown_ = 0;
        rows_done_shown_ = 0;
        skipped_shown_ = {};
        failed_row_.reset();
        batches_.Restart();
    }
    if (count > shown_ && (all || batches_.Due(shown_))) {
        change.added = {shown_, count};
        shown_ = count;
    }
    return change;
}

Row_span Found_list_rows::Marks_changed()
{
    const std::size_t rows_done = std::min(record_->rows_done, shown_);
    Row_span changed{std::min(rows_done, rows_done_shown_), std::max(rows_done, rows_done_shown_)};
    // Rows an undo skipped, and those a retry gave back, lie past rows_done;
    // the list of them is kept last row first, so its ends bound them.
    const Row_span skipped = Span_of(record_->undo_failures);
    if (skipped != skipped_shown_)
        for (const Row_span& span : {skipped, skipped_shown_})
            if (!span.Empty())
                changed = changed.Empty()
                              ? span
                              : Row_span{std::min(changed.first, span.first), std::max(changed.end, span.end)};
    rows_done_shown_ = rows_done;
    skipped_shown_ = skipped;
    changed.end = std::min(changed.end, shown_);
    return changed;
}

Row_span Found_list_rows::Span_of(const std::vector<Undo_failure>& failures)
{
    if (failures.empty())
        return {};
    return {failures.back().row, failures.front().row + 1};
}

std::pair<Row_span, Row_span> Found_list_rows::Set_failed_row(std::optional<std::size_t> row)
{
    const std::optional<std::size_t> previous = failed_row_;
    failed_row_ = row;
    const auto span_of = [this](std::optional<std::size_t> changed) {
        return changed && *changed < shown_ ? Row_span{*changed, *changed + 1} : Row_span{};
    };
    return {span_of(previous), span_of(row)};
}

}  // namespace quillot

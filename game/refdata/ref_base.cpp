/*
 * Gives a record typed access to the fields of the row it is loading. LoadByLine puts the row's
 * address in a slot shared by all records, the getters look their field up through Cell, and
 * ClearData empties the slot. The row is not copied, so it must outlive the reads.
 */
#include "game/refdata/ref_base.h"

#include <stdexcept>

namespace game {

void RefBase::LoadByLine(const TableRow& row, int32_t number) {
  lineValue = &row;
  line = number;
}

const std::string* RefBase::Cell(std::string_view key) const {
  // A getter outside LoadByLine is a programming fault, not a data fault.
  if (!lineValue) throw std::logic_error(fmt::format("{0}: no row is being read", ClassName()));
  auto it = lineValue->find(std::string(key));
  if (it == lineValue->end()) {
    LogColumn(key, "");
    return nullptr;
  }
  return &it->second;
}

void RefBase::LogColumn(std::string_view key, std::string_view cell) const {
  engine::Log::Error(
      fmt::format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ClassName(), line, key, cell));
}

void RefBase::LogParseFailure(std::string_view type, std::string_view value, std::string_view why) {
  engine::Log::Error(fmt::format("ParseValue type:{0}, value:{1}, failed: {2}", type, value, why));
}

// Malformed text reads as 0 without a message; only a missing field is logged, by Cell.
int32_t RefBase::GetInt(std::string_view key) const {
  const std::string* cell = Cell(key);
  return cell ? ValueText::ToInt32(*cell).value_or(0) : 0;
}

int32_t RefBase::GetWholeInt(std::string_view key) const {
  const std::string* cell = Cell(key);
  // A missing field, already logged by Cell, also reads 0 and does not fail the row.
  if (!cell || cell->empty()) return 0;
  std::optional<int32_t> value = ValueText::ToInt32(*cell);
  if (!value) {
    throw std::runtime_error(
        fmt::format("{0} row {1}: {2} '{3}' is not a whole 32-bit number; the row is left out",
                    ClassName(), line, key, *cell));
  }
  return *value;
}

float RefBase::GetFloat(std::string_view key) const {
  const std::string* cell = Cell(key);
  return cell ? ValueText::ToFloat(*cell).value_or(0.0f) : 0.0f;
}

bool RefBase::GetBool(std::string_view key) const {
  const std::string* cell = Cell(key);
  // Tested before parsing so that an empty cell means false silently, while unreadable text also
  // gives false but is logged.
  if (!cell || cell->empty()) return false;
  std::optional<bool> value = ValueText::ToBool(*cell);
  if (!value) LogColumn(key, *cell);
  return value.value_or(false);
}

std::string RefBase::GetString(std::string_view key) const {
  const std::string* cell = Cell(key);
  return cell ? *cell : std::string();
}

}  // namespace game

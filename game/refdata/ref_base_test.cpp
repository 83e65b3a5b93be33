// The typed getters of a record and ParseValue: defaults, messages, and what counts as readable.
#include "game/refdata/ref_base.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/refdata/ref_data_mgr.h"
#include "game/refdata/ref_record.h"
#include "game/refdata/reward_type.h"
#include "game/refdata/un_lock_type.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Has no LoadByLine of its own, so loading a row reads no field until a test calls a getter.
struct RefProbe : RefRecord<RefProbe> {};

// The row is fixed at 4, the number WithCell loads with. Cell "1" under field F must end the
// message with "第F列数据填写错误: 1"; a missing field leaves nothing after the colon.
std::string Column(const std::string& field, const std::string& cell) {
  return "表\"RefProbe\"：第4行第" + field + "列数据填写错误: " + cell;
}

// Reads `cell` under field "F" of a row numbered 4 with `read`, and returns what was logged.
template <typename Read>
std::vector<std::string> WithCell(const std::string& cell, Read read) {
  // F is the only field, so any other name a test asks for counts as missing.
  TableRow row{{"F", cell}};
  RefProbe probe;
  // Capturing starts before the row is loaded, so a message from the load would be returned too.
  LogCapture log;
  probe.LoadByLine(row, 4);
  // The row slot must not outlive `row`, also when `read` throws.
  struct Clear {
    // The slot is the static RefBase::lineValue, shared by the records, so a leftover row would
    // also be seen by later tests. The guard is declared last and therefore destroyed first, while
    // `row` and the probe still exist.
    RefProbe& probe;
    ~Clear() { probe.ClearData(); }
  } clear{probe};
  read(probe);
  return log.Texts(LogLevel::Error);
}

// A number must fill the whole cell or it reads as 0: "1.5" is not cut to 1 for an integer, and
// "1e" is not read as 1. "2147483648" is one past the int32 maximum, so the integer is 0 while the
// float holds it exactly. "-2.5e1" is -2.5 times 10, so -25.
TEST(RefBaseGetters, NumbersReadOrFallBackToZeroSilently) {
  struct Case {
    std::string cell;
    int32_t asInt;
    float asFloat;
  };
  for (const Case& c : std::vector<Case>{{"007", 7, 7.0f},
                                         {"+5", 5, 5.0f},
                                         {"-12", -12, -12.0f},
                                         {"1.5", 0, 1.5f},
                                         {"", 0, 0.0f},
                                         {"x", 0, 0.0f},
                                         {"2147483648", 0, 2147483648.0f},
                                         {"-2.5e1", 0, -25.0f},
                                         {".5", 0, 0.5f},
                                         {"2.", 0, 2.0f},
                                         {"1e", 0, 0.0f},
                                         {"inf", 0, 0.0f},
                                         {"+-1", 0, 0.0f}}) {
    // Neither variable starts at 0, so an expected 0 has to come from the getter.
    int32_t i = -1;
    float f = -1;
    auto errors = WithCell(c.cell, [&](RefProbe& p) {
      i = p.GetInt("F");
      f = p.GetFloat("F");
    });
    EXPECT_EQ(i, c.asInt) << c.cell;
    EXPECT_EQ(f, c.asFloat) << c.cell;
    EXPECT_TRUE(errors.empty()) << c.cell;
  }
}

TEST(RefBaseGetters, FlagsAreTheWordsTrueAndFalseOnly) {
  bool b = false;
  EXPECT_TRUE(WithCell("TRUE", [&](RefProbe& p) { b = p.GetBool("F"); }).empty());
  EXPECT_TRUE(b);
  // An empty cell is a silent false; `b` is still true from the read above, so the change is the
  // getter's.
  EXPECT_TRUE(WithCell("", [&](RefProbe& p) { b = p.GetBool("F"); }).empty());
  EXPECT_FALSE(b);
  // Set back to true, or the false expected for the rejected "1" would prove nothing.
  b = true;
  EXPECT_EQ(WithCell("1", [&](RefProbe& p) { b = p.GetBool("F"); }),
            std::vector<std::string>{Column("F", "1")});
  EXPECT_FALSE(b);
}

TEST(RefBaseGetters, EnumsByNameAnyCaseOrByNumber) {
  const std::string unknown = "字段名F:填写错误 UnLockType枚举不存在Silver这个值, 将返回一个默认值";
  struct Case {
    std::string cell;
    UnLockType value;
    std::vector<std::string> errors;
  };
  // A number is taken as it stands: "2" gives Task and "7" is just cast, both without a message.
  // Only the unknown name is reported; the empty cell gives None silently.
  for (const Case& c : std::vector<Case>{{"gold", UnLockType::Gold, {}},
                                         {"TASK", UnLockType::Task, {}},
                                         {"2", UnLockType::Task, {}},
                                         {"7", static_cast<UnLockType>(7), {}},
                                         {"", UnLockType::None, {}},
                                         {"Silver", UnLockType::None, {unknown}}}) {
    // Differs from the None that the empty and the unknown cell must give.
    UnLockType value = UnLockType::Gold;
    EXPECT_EQ(WithCell(c.cell, [&](RefProbe& p) { value = p.GetEnum<UnLockType>("F"); }), c.errors)
        << c.cell;
    EXPECT_EQ(value, c.value) << c.cell;
  }
}

TEST(RefBaseGetters, MissingFieldLogsTheColumnMessage) {
  // Each variable starts with something other than its fallback, so the checks below show that the
  // getters assigned it.
  int32_t i = -1;
  bool b = true;
  std::string s = "x";
  std::vector<int32_t> list{9};
  // The row holds only F, so these four reads each log one message, in call order. An empty cell
  // is silent for these types; an absent field is not.
  auto errors = WithCell("1", [&](RefProbe& p) {
    i = p.GetInt("I");
    b = p.GetBool("B");
    s = p.GetString("S");
    list = p.GetList<int32_t>("L");
  });
  EXPECT_EQ(errors, (std::vector<std::string>{Column("I", ""), Column("B", ""), Column("S", ""),
                                              Column("L", "")}));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(b);
  EXPECT_EQ(s, "");
  EXPECT_TRUE(list.empty());
  // A missing enumeration field cannot fall back: the row fails.
  EXPECT_THROW(WithCell("1", [](RefProbe& p) { p.GetEnum<RewardType>("E"); }), std::runtime_error);
}

// Reading without a current row is a logic_error, unlike the runtime_error of a missing enum
// field. ClearData ends the row even though the `row` variable is still alive.
TEST(RefBaseGetters, GettersOutsideARowFail) {
  RefProbe probe;
  EXPECT_THROW(probe.GetInt("F"), std::logic_error);
  TableRow row{{"F", "1"}};
  probe.LoadByLine(row, 3);
  probe.ClearData();
  EXPECT_THROW(probe.GetString("F"), std::logic_error);
}

TEST(RefBaseLists, CellListsAndTextLists) {
  std::vector<int32_t> list;
  // Cells split at semicolons, and the empty middle piece reads as 0 without a message.
  EXPECT_TRUE(WithCell("1;;2", [&](RefProbe& p) { list = p.GetList<int32_t>("F"); }).empty());
  EXPECT_EQ(list, (std::vector<int32_t>{1, 0, 2}));
  // A bad piece keeps its place as 0, so later positions do not shift. Two messages follow: one
  // for the piece, then one for the whole cell.
  EXPECT_EQ(
      WithCell("1;x;3", [&](RefProbe& p) { list = p.GetList<int32_t>("F"); }),
      (std::vector<std::string>{"ParseValue type:int32, value:x, failed: not a 32-bit integer",
                                Column("F", "1;x;3")}));
  EXPECT_EQ(list, (std::vector<int32_t>{1, 0, 3}));
  // An empty cell gives no elements, not a single 0.
  EXPECT_TRUE(WithCell("", [&](RefProbe& p) { list = p.GetList<int32_t>("F"); }).empty());
  EXPECT_TRUE(list.empty());

  // Collects only the static GetList calls below; the reads above were captured inside WithCell.
  LogCapture log;
  EXPECT_TRUE(RefBase::GetList<int32_t>("", ',').empty());
  EXPECT_TRUE(RefBase::GetList<int32_t>(std::nullopt, ',').empty());
  // Pieces are trimmed, and the comma at the end adds an empty last piece. This call adds nothing
  // to the expected messages.
  EXPECT_EQ(RefBase::GetList<std::string>(" a , b,", ','),
            (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(RefBase::GetList<int32_t>("4,y", ','), (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(
      log.Texts(LogLevel::Error),
      (std::vector<std::string>{"原字符串：为空", "原字符串：为空",
                                "ParseValue type:int32, value:y, failed: not a 32-bit integer",
                                "字符串转换失败,原字符串为4,y"}));
}

// Checks the value and the log together. An empty `error` means that no error line at all may
// appear. `want` of nullopt means a failed parse, which differs from a parsed 0 or empty text.
template <typename T>
void ExpectParse(std::optional<std::string_view> text, std::optional<T> want,
                 const std::string& error = "") {
  LogCapture log;
  EXPECT_EQ(RefDataMgr::ParseValue<T>(text), want)
      << RefBase::TypeName<T>() << " '" << text.value_or("(nothing)") << "'";
  EXPECT_EQ(log.Texts(LogLevel::Error),
            error.empty() ? std::vector<std::string>{} : std::vector<std::string>{error});
}

TEST(ParseValue, EachTypeAndItsFailures) {
  ExpectParse<int32_t>(" 12 ", 12);
  // The ideographic space U+3000 is trimmed like the tab.
  ExpectParse<int32_t>("\u3000-3\t", -3);
  ExpectParse<int32_t>("   ", 0);
  ExpectParse<int32_t>(" 1.5 ", std::nullopt,
                       "ParseValue type:int32, value:1.5, failed: not a 32-bit integer");
  ExpectParse<int64_t>("9000000000", 9000000000LL);
  // Blank text fails for int64 although it reads as 0 for int32 above. The message shows the value
  // after trimming, so nothing stands between "value:" and the comma.
  ExpectParse<int64_t>(" ", std::nullopt,
                       "ParseValue type:int64, value:, failed: not a 64-bit integer");
  ExpectParse<float>("0", 0.0f);
  ExpectParse<float>(" 2.5 ", 2.5f);
  ExpectParse<float>("1,5", std::nullopt,
                     "ParseValue type:float, value:1,5, failed: not a decimal number");
  ExpectParse<bool>("", false);
  ExpectParse<bool>(" False ", false);
  ExpectParse<bool>(" yes ", std::nullopt,
                    "ParseValue type:bool, value:yes, failed: neither true nor false");
  ExpectParse<std::string>("", std::string());
  ExpectParse<std::string>("  a b  ", std::string("a b"));
  ExpectParse<RewardType>(" item ", RewardType::Item);
  ExpectParse<RewardType>("", RewardType::Coin);
  // ParseValue returns nothing for an unknown name; falling back to a default is left to the
  // getters.
  ExpectParse<RewardType>("Gem", std::nullopt,
                          "ParseValue type:RewardType, value:Gem, failed: no member has this "
                          "name or number");
  ExpectParse<int32_t>(std::nullopt, std::nullopt,
                       "ParseValue type:int32, value:, failed: there is no text");
  // A type the tables do not hold: nothing, and no message.
  ExpectParse<double>("1", std::nullopt);
}

}  // namespace
}  // namespace game

#pragma once
// The columns of a visit line of each kind: what each holds, where it
// stands and its heading. The writer composes lines in this order and every
// reader finds a value by its field here, never by a number of its own.

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

#include "records/kind.h"

namespace records {

enum class Field {
  Arrival,  // the arrival time, 09:05
  Leave,    // the leaving time, 09:40, or a lone ":" when not chosen
  Class,    // the class box
  Number,   // the student value of a roster line gives number, name and sex
  Name,
  Sex,
  Complaint,
  Cause1,
  Cause2,
  Cause3,
  Onset,  // 発生日時 of an illness
  Sleep,  // the six questions of daily life
  Fatigue,
  Worries,
  Appetite,
  FamilyTalk,
  SchoolLife,
  Treatment,
  Temperature,
  BodyPart1,
  BodyPart2,
  BodyPart3,
  Cause,       // the cause of an injury
  Occurrence,  // 発生日時 of an injury
  StayLength,
};

struct ColumnSpec {
  Field field;
  std::string_view heading;  // UTF-8
};

inline constexpr std::array<ColumnSpec, 19> kInternalColumns{{
    {Field::Arrival, "来室時刻"},    {Field::Leave, "退室時刻"},      {Field::Class, "クラス"},
    {Field::Number, "番号"},         {Field::Name, "氏名"},           {Field::Sex, "性別"},
    {Field::Complaint, "主訴"},      {Field::Cause1, "原因１"},       {Field::Cause2, "原因２"},
    {Field::Cause3, "原因３"},       {Field::Onset, "発生日時"},      {Field::Sleep, "睡眠"},
    {Field::Fatigue, "疲労度"},      {Field::Worries, "心配事"},      {Field::Appetite, "食欲"},
    {Field::FamilyTalk, "家族会話"}, {Field::SchoolLife, "学校生活"}, {Field::Treatment, "処置"},
    {Field::Temperature, "体温"},
}};

inline constexpr std::array<ColumnSpec, 15> kSurgicalColumns{{
    {Field::Arrival, "来室時刻"},
    {Field::Leave, "退室時刻"},
    {Field::Class, "クラス"},
    {Field::Number, "番号"},
    {Field::Name, "氏名"},
    {Field::Sex, "性別"},
    {Field::Temperature, "体温"},
    {Field::Complaint, "主訴"},
    {Field::BodyPart1, "部位１"},
    {Field::BodyPart2, "部位２"},
    {Field::BodyPart3, "部位３"},
    {Field::Cause, "原因"},
    {Field::Occurrence, "発生日時"},
    {Field::Treatment, "処置"},
    {Field::StayLength, "利用時間"},
}};

constexpr std::span<const ColumnSpec> ColumnsOf(TVisitKind kind) {
  if (kind == vkInternal) return kInternalColumns;
  return kSurgicalColumns;
}

// The number of columns of a line of the kind.
constexpr std::size_t ColumnCount(TVisitKind kind) { return ColumnsOf(kind).size(); }

constexpr bool HasColumn(TVisitKind kind, Field field) {
  for (const ColumnSpec& column : ColumnsOf(kind)) {
    if (column.field == field) return true;
  }
  return false;
}

// The place of the field's column in a line of the kind, counted from 0.
// A field the kind does not have is a mistake of the program (and does not
// compile where the place is a constant).
constexpr std::size_t ColumnOf(TVisitKind kind, Field field) {
  const auto columns = ColumnsOf(kind);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].field == field) return i;
  }
  throw std::logic_error("a field that the kind does not have");
}

}  // namespace records

// The first sheet of a workbook as a table of students: minizip takes the
// parts out of the archive, Qt's XML reader reads them.

#include <unzip.h>

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <map>

#include "lists/rosterimport.h"

namespace lists {
namespace {

// The archive's bytes as minizip's file, so that nothing but records' own
// file functions opens the workbook.
struct Memory {
  // The view does not own the bytes, so the caller's buffer must outlive the Archive that reads
  // from it.
  std::string_view bytes;
  // Never goes past bytes.size(): the reads and seeks subtract it from the size, and that unsigned
  // difference would wrap otherwise.
  std::size_t at = 0;
};

// The opaque pointer is the Memory itself and comes back as the stream of the later calls; the
// name and the mode are ignored.
voidpf ZCALLBACK OpenMemory(voidpf opaque, const void*, int) { return opaque; }

// Near the end fewer bytes are copied than asked for: with 100 bytes, at 90 and a size of 20, 10
// are copied and at becomes 100. A further read returns 0.
uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* memory = static_cast<Memory*>(stream);
  const std::size_t count = std::min<std::size_t>(size, memory->bytes.size() - memory->at);
  std::memcpy(buffer, memory->bytes.data() + memory->at, count);
  memory->at += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->at; }

// The offset is unsigned, so a seek from the current place only goes forward. base is at most the
// size, so the subtraction cannot wrap: with 100 bytes and at 40, an offset of 60 from there lands
// on 100, while 61 returns -1 and leaves at as it was.
long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* memory = static_cast<Memory*>(stream);
  const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                           : origin == ZLIB_FILEFUNC_SEEK_CUR ? memory->at
                                                              : memory->bytes.size();
  if (offset > memory->bytes.size() - base) return -1;
  memory->at = base + static_cast<std::size_t>(offset);
  return 0;
}

// Nothing is released here, since the Memory is a member of the Archive.
int ZCALLBACK CloseMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK ErrorOfMemory(voidpf, voidpf) { return 0; }

class Archive {
 public:
  explicit Archive(std::string_view bytes) : memory_{bytes, 0} {
    zlib_filefunc64_def functions{OpenMemory, ReadMemory,  WriteMemory,   TellMemory,
                                  SeekMemory, CloseMemory, ErrorOfMemory, &memory_};
    // minizip copies the function table, so the local one may go out of scope, but it keeps the
    // pointer to memory_ for as long as the file is open.
    file_ = unzOpen2_64("workbook", &functions);
  }
  ~Archive() {
    if (file_) unzClose(file_);
  }
  // A copy would close the same file_ twice, and its reads would still go to the first object's
  // memory_.
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool Opened() const { return file_ != nullptr; }

  // The part of that name, or nothing.
  std::optional<QByteArray> Part(const std::string& name) {
    if (unzLocateFile(file_, name.c_str(), 1) != UNZ_OK) return std::nullopt;
    if (unzOpenCurrentFile(file_) != UNZ_OK) return std::nullopt;
    QByteArray part;
    char buffer[65536];
    int read = 0;
    while ((read = unzReadCurrentFile(file_, buffer, sizeof buffer)) > 0) part.append(buffer, read);
    // A last read of 0 is the end of the part, a negative one an error. Closing compares the
    // checksum, so a damaged part gives nothing instead of altered text.
    const bool whole = read == 0 && unzCloseCurrentFile(file_) == UNZ_OK;
    if (!whole) return std::nullopt;
    return part;
  }

 private:
  Memory memory_;
  unzFile file_ = nullptr;
};

// The text of the element the reader stands on, its phonetic runs (rPh, the
// ふりがな Excel keeps beside a name) left out.
QString TextOf(QXmlStreamReader& xml) {
  QString text;
  // Remembered because the reader moves on: the loop ends at this element's own end tag and leaves
  // the reader there. Rich text is joined from its runs, so an si with the runs 山 and 田 and an rPh
  // of ヤマダ gives 山田.
  const QString element = xml.name().toString();
  int skipping = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"rPh") ++skipping;
    } else if (xml.isEndElement()) {
      if (xml.name() == u"rPh") --skipping;
      if (xml.name() == element && skipping == 0) break;
    } else if (xml.isCharacters() && skipping == 0) {
      text += xml.text();
    }
  }
  return text;
}

// A string's position is the number by which cells refer to it, so an empty si must still add an
// entry or the later ones would shift.
std::vector<QString> SharedStrings(const QByteArray& part) {
  std::vector<QString> strings;
  QXmlStreamReader xml(part);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"si") strings.push_back(TextOf(xml));
  }
  return strings;
}

// The target of the first sheet, as a part's name.
std::optional<std::string> FirstSheet(Archive& archive) {
  const auto workbook = archive.Part("xl/workbook.xml");
  if (!workbook) return std::nullopt;
  QString id;
  for (QXmlStreamReader xml(*workbook); !xml.atEnd();) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"sheet") {
      for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        // name() is the attribute's name without its prefix, so r:id matches here while sheetId
        // does not.
        if (attribute.name() == u"id") id = attribute.value().toString();
      }
      break;
    }
  }
  if (id.isEmpty()) return std::nullopt;
  const auto relations = archive.Part("xl/_rels/workbook.xml.rels");
  if (!relations) return std::nullopt;
  for (QXmlStreamReader xml(*relations); !xml.atEnd();) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"Relationship" &&
        xml.attributes().value(QStringLiteral("Id")) == id) {
      std::string target = xml.attributes().value(QStringLiteral("Target")).toString().toStdString();
      // A target with a leading slash counts from the archive's root, any other from xl/: both
      // /xl/worksheets/sheet1.xml and worksheets/sheet1.xml become xl/worksheets/sheet1.xml.
      if (target.starts_with("/")) return target.substr(1);
      return "xl/" + target;
    }
  }
  return std::nullopt;
}

// The column of a cell reference (B12: 1), from 0.
int ColumnOf(QStringView reference) {
  int column = 0;
  for (const QChar c : reference) {
    if (c < u'A' || c > u'Z') break;
    // Letters are digits of base 26 running from 1 to 26, so AA1 gives 1 * 26 + 1 = 27 and returns
    // 26. A reference without leading capitals returns -1, which the caller drops.
    column = column * 26 + (c.unicode() - u'A' + 1);
  }
  return column - 1;
}

}  // namespace

std::optional<StudentTable> ReadXlsxTable(std::string_view bytes) {
  Archive archive(bytes);
  if (!archive.Opened()) return std::nullopt;
  const auto sheetName = FirstSheet(archive);
  if (!sheetName) return std::nullopt;
  const auto sheet = archive.Part(*sheetName);
  if (!sheet) return std::nullopt;
  const auto shared = archive.Part("xl/sharedStrings.xml");
  const std::vector<QString> strings = shared ? SharedStrings(*shared) : std::vector<QString>();

  StudentTable table;
  bool header = true;
  QXmlStreamReader xml(*sheet);
  Row row;
  int nextColumn = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"row") {
      row = Row{xml.attributes().value(QStringLiteral("r")).toInt(), {}};
      // A row without a number of its own takes the one after the last row kept, or 1 when none
      // has been kept yet.
      if (row.line == 0) row.line = (table.rows.empty() ? table.header.line : table.rows.back().line) + 1;
      nextColumn = 0;
    } else if (xml.isStartElement() && xml.name() == u"c") {
      const auto reference = xml.attributes().value(QStringLiteral("r"));
      const int column = reference.isEmpty() ? nextColumn : ColumnOf(reference);
      const QString type = xml.attributes().value(QStringLiteral("t")).toString();
      QString value;
      while (!(xml.isEndElement() && xml.name() == u"c") && !xml.atEnd()) {
        xml.readNext();
        // Only v and is carry the value, so a formula's text is passed over. TextOf stops at their
        // end tag, and the loop goes on to the end of the cell.
        if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"is")) value = TextOf(xml);
      }
      if (type == u"s") {
        const int index = value.toInt();
        value = index >= 0 && index < static_cast<int>(strings.size()) ? strings[index] : QString();
      }
      // 16383 is the index of XFD, Excel's last column. The limit also keeps a wild reference from
      // growing the row without bound.
      if (column < 0 || column > 16383) continue;
      // A sheet may leave out empty cells. The gaps are filled with empty ones so that an index
      // means the same column in the header and in each row.
      if (static_cast<int>(row.cells.size()) <= column) row.cells.resize(column + 1);
      row.cells[column].text = value.toStdString();
      nextColumn = column + 1;
    } else if (xml.isEndElement() && xml.name() == u"row") {
      // A row without cells counts as blank too, and trimmed() also removes full-width blanks.
      const bool blank = std::all_of(row.cells.begin(), row.cells.end(), [](const Cell& cell) {
        return QString::fromStdString(cell.text).trimmed().isEmpty();
      });
      if (blank) continue;
      if (header) {
        table.header = std::move(row);
        header = false;
      } else {
        table.rows.push_back(std::move(row));
      }
    }
  }
  // Malformed XML gives nothing at all, so a sheet cut off halfway is not taken for a shorter
  // list.
  if (xml.hasError()) return std::nullopt;
  return table;
}

}  // namespace lists

#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace Velmora {

// Describes one option of a filter for the host's widgets. The declaring filter sets label,
// property key, widget kind and value kind, in that order, then appends it to its list.
class FilterParameter {
 public:
  using Pointer = boost::shared_ptr<FilterParameter>;

  // The editor a host shows for the option; 4 is reserved.
  enum WidgetKind : int32_t {
    TextLine = 0,
    IntegerEdit = 1,
    FloatEdit = 2,
    InputFile = 3,
    OutputFile = 5,
    OutputDirectory = 6,
    CheckBox = 7
  };

  static Pointer make();
  // A parameter as a declaring filter sets it up: label, key, widget kind, value kind.
  static Pointer make(const std::string& label, const std::string& key, int32_t widgetKind,
                      const std::string& valueKind);

  FilterParameter();

  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~FilterParameter();

  const std::string& label() const { return m_Label; }
  void setLabel(const std::string& label) { m_Label = label; }
  // The filter's property name: the key the option is written under and the editor's name.
  const std::string& propertyKey() const { return m_PropertyKey; }
  void setPropertyKey(const std::string& key) { m_PropertyKey = key; }
  int32_t widgetKind() const { return m_WidgetKind; }
  void setWidgetKind(int32_t kind) { m_WidgetKind = kind; }
  // "string", "int", "float" or "bool"; "Not_Set" until the filter sets it.
  const std::string& valueKind() const { return m_ValueKind; }
  void setValueKind(const std::string& kind) { m_ValueKind = kind; }

  // Hints for a host's file dialogs and labels; the system's filters leave them empty.
  const std::string& fileExtension() const { return m_FileExtension; }
  void setFileExtension(const std::string& text) { m_FileExtension = text; }
  const std::string& fileType() const { return m_FileType; }
  void setFileType(const std::string& text) { m_FileType = text; }
  const std::string& units() const { return m_Units; }
  void setUnits(const std::string& text) { m_Units = text; }
  const std::string& toolTip() const { return m_ToolTip; }
  void setToolTip(const std::string& text) { m_ToolTip = text; }

 private:
  std::string m_Label;
  std::string m_PropertyKey;
  int32_t m_WidgetKind = TextLine;
  std::string m_ValueKind = "Not_Set";
  std::string m_FileExtension;
  std::string m_FileType;
  std::string m_Units;
  std::string m_ToolTip;
};

}  // namespace Velmora

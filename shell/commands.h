// The program's commands in one table: identifier, German label, shortcut, icon, handler and
// the rules that enable and check them. The menus, the tool bar, the popup menus and the tests
// name commands by their identifier.
#pragma once

#include <QKeySequence>
#include <QStyle>
#include <optional>
#include <span>

namespace shell {

class Hauptfenster;
class ChartView;

// The identifiers are those of the stored menus (the profile and the documentation use them).
enum class Command : int {
  Separator = 0,  // a separator in a menu or bar layout, no command
  // Application and files.
  New = 57600,
  Open = 57601,
  Close = 57602,
  Save = 57603,
  SaveAs = 57604,
  PrintSetup = 57606,
  Print = 57607,
  PrintPreview = 57609,
  Exit = 57665,
  About = 57664,
  Undo = 57643,
  // Document.
  GeneralSettings = 32780,
  AspectsAndOrbs = 32781,
  DisplayAndColours = 32782,
  ChangeFirst = 32783,
  ChangeSecond = 32791,
  CorrectChart = 32784,
  SearchConstellation = 32785,
  NewEvent = 32834,
  EventFromDatabase = 32935,
  DeleteCurrentEvent = 32961,
  ChangeCurrentEvent = 32962,
  EventControl = 32937,
  HereAndNow = 32975,
  KochHouses = 32847,
  PlacidusHouses = 32848,
  ThirtyDegreeHouses = 32849,
  NewFirstRadix = 32880,
  NewSecondRadix = 32881,
  FirstFromDatabase = 32920,
  SecondFromDatabase = 32919,
  // Personar, Solar, Lunar, Composite and Kombin for chart 1 -> 1, chart 1 -> 2, chart 2 -> 2.
  Derived11Personar = 32938,
  Derived11Solar = 32939,
  Derived11Lunar = 32940,
  Derived11Composite = 32941,
  Derived11Combine = 32942,
  Derived12Personar = 32943,
  Derived12Solar = 32944,
  Derived12Lunar = 32945,
  Derived12Composite = 32946,
  Derived12Combine = 32947,
  Derived22Personar = 32948,
  Derived22Solar = 32949,
  Derived22Lunar = 32950,
  Derived22Composite = 32951,
  Derived22Combine = 32952,
  CompositeToFirst = 32957,
  CombineToFirst = 32958,
  CompositeToSecond = 32959,
  CombineToSecond = 32960,
  FirstToTop = 32954,
  SecondToTop = 32955,
  RemoveFirst = 32964,
  RemoveSecond = 32965,
  Backup = 32966,
  ImportVersion3 = 32867,
  AafImport = 32976,
  AafExport = 32989,
  AafListExport = 32990,
  // Frame: views, texts, clock and bars.
  Wheel = 32821,
  ChartData = 32931,
  PlanetPositions = 32823,
  Elements = 32833,
  Aspects = 32824,
  HalfSums = 32825,
  HalfSumTree = 32827,
  ListOverview = 32932,
  Lists = 32974,
  RadixInterpretation = 32977,
  YearPreview = 32978,
  PartnerInterpretation = 32979,
  TextProgramSetup = 32988,
  Clock5 = 32983,
  Clock15 = 32984,
  Clock60 = 32985,
  ClockOff = 32987,
  SelectionBar = 32927,
  ToolBar = 59392,
  StatusBar = 59393,
  // Child window: chart modes (in the order of the view's modes) and shifting.
  ModeFirst = 32786,
  ModeSecond = 32787,
  ModeInside = 32788,
  ModeSide = 32789,
  ModeReversed = 32790,
  ShiftChart = 32832,
  // Wheel: which aspects are drawn and the side panels.
  AllAspects = 32872,
  NoAspects = 32850,
  MainAspects = 32851,
  MinorAspects = 32854,
  TensionAspects = 32852,
  HarmonicAspects = 32853,
  QAspects = 32855,
  PanelPositions = 32856,
  PanelElementCount = 32857,
  PanelElementList = 32861,
  PanelAspects = 32858,
  PanelHalfSumTree = 32859,
  PanelElementCount2 = 32863,
  PanelElementList2 = 32864,
  PanelHalfSumTree2 = 32865,
  // Windows.
  NewWindow = 57648,
  Cascade = 57650,
  Tile = 57651,
};

constexpr int number(Command c) {
  return static_cast<int>(c);
}

// The four view kinds of a document, numbered as their menus.
enum class ViewKind : int { Wheel = 129, Data = 130, Lists = 131, Interpretation = 132 };

// The popup menus of a chart window.
enum class Popup : int { Drawing = 119, Chart = 120, ViewSwitch = 124, SidePanel = 125 };

// What the enabled and check rules look at, taken once per refresh.
struct CommandState {
  bool document = false;
  bool first_editable = false;
  bool second_editable = false;
  bool has_first = false;
  bool has_second = false;
  bool distinct_pair = false;       // a first and a second chart that are not the same
  bool derive_from_first = false;   // derived charts of the first chart allowed
  bool derive_from_second = false;  // and of the second
  bool event_control = false;       // the document's event control is on screen
  bool undo = false;
  int house_system = -1;
  const ChartView* view = nullptr;  // the active chart window's view
};

// How a command shows a check mark.
enum class Check {
  None,     // not checkable
  Rule,     // the rule `checked` sets it on every refresh
  Toggle,   // the user toggles it; on at the start
  Program,  // the program sets it (the clock)
};

struct CommandRow {
  Command id;
  const char* text;
  void (*handler)(Hauptfenster&, Command);         // none: not part of the program yet, always off
  bool (*enabled)(const CommandState&) = nullptr;  // none: always on
  Check check = Check::None;
  // Check::Rule: the check mark, or nothing to leave it as it is.
  std::optional<bool> (*checked)(const CommandState&, Command) = nullptr;
  QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey;
  std::optional<QStyle::StandardPixmap> icon = std::nullopt;
};

// All commands, in the order their actions are made.
std::span<const CommandRow> command_table();
// The row of a command; every Command but Separator has one.
const CommandRow& command_row(Command id);

}  // namespace shell

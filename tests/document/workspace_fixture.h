// A workspace on the doubles of the database and the dialogs, at a fixed present moment.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/workspace.h"
#include "tests/fixtures/document_doubles.h"

namespace document {

using chart::chart_type_names;
using fixtures::person;

// Sun and Moon come from the theories; the bodies of the missing ephemeris files are
// answered "no" (go on without them).
struct WorkspaceTest : ::testing::Test {
  astro::Ephemeris eph{"/nonexistent-ephemeris-directory"};
  fixtures::RecordingStore store;
  fixtures::ScriptedDialogs dialogs;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool yes = true;
  int clock_stops = 0;
  int minute = 5;  // of the fixed present moment
  WorkspaceSettings settings;
  std::unique_ptr<Workspace> ws;

  WorkspaceTest() {
    settings.house_system = 1;
    settings.location.Ort = "Hamburg";
    settings.location.Land = "D";
    settings.location.Laenge = 10.0;
    settings.location.Breite = 53.33;
    settings.time_diff = -1.0;
    make();
  }

  void make() {
    Callbacks cb;
    cb.message = [this](const std::string& m) { messages.push_back(m); };
    cb.question = [this](const std::string& q) {
      questions.push_back(q);
      return yes;
    };
    cb.missing_data = [](int, const std::string&) { return false; };
    cb.stop_clock = [this] { ++clock_stops; };
    ws = std::make_unique<Workspace>(eph, settings, &store, &dialogs, cb, [this] {
      LocalTime z;
      z.year = 2024;
      z.month = 5;
      z.day = 7;
      z.hour = 14;
      z.minute = minute;
      z.second = 9;
      return z;
    });
  }

  horoskop& new_radix(const std::string& name, int target = 0) {
    dialogs.answer_with(person(name));
    EXPECT_TRUE(ws->new_radix(target)) << name;
    return ws->chart_at(0);
  }

  // A list entry without calculation.
  horoskop* listed(const std::string& name, int type = typ::Radix) {
    auto h = std::make_unique<horoskop>();
    h->daten.Name = name;
    h->calc_typ = static_cast<std::int8_t>(type);
    h->Bezeichnung = std::string(chart_type_names[static_cast<std::size_t>(type)]) + " ";
    return &ws->add(std::move(h));
  }

  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < ws->chart_count(); ++i) v.push_back(ws->chart_at(i).daten.Name);
    return v;
  }
};

}  // namespace document

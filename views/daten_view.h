// The data tables view of a chart window: one table mode of the window's charts on a
// scrollable logical page of at least 630 x 380 pixels.
#pragma once

#include <QScrollArea>
#include <memory>
#include <vector>

#include "analysis/params.h"
#include "views/geometry/data_tables.h"

namespace storage {
struct bildschirm_para;
}

namespace views {

class TablePainter;

class CDatenView : public QScrollArea {
 public:
  explicit CDatenView(QWidget* parent = nullptr);
  ~CDatenView() override;
  // B null or A: one chart. Read again before every paint by the owner.
  void set_charts(const chart::horoskop* a, const chart::horoskop* b);
  void set_context(const storage::bildschirm_para* bp, const analysis::orb_tables_t* orbs,
                   std::vector<int> selected);
  void set_params(const analysis::AnalysisParams& params) { params_ = params; }
  // The members of a group chart A that the database returned, for the header.
  void set_members(std::vector<chart::horoskop> members) { members_ = std::move(members); }
  // 1 positions, 2 elements and tension ruler, 3 aspects, 4 half-sums, 5 half-sum trees.
  void set_mode(int mode);
  // The small clock while the event clock runs, at the application's present clock time.
  void set_clock(bool running, int hour, int minute);
  int mode() const { return mode_; }
  void paint_page(QPainter& p);
  // What the view draws, for its print; valid while the view and its charts live.
  TableInput input() const;
  const storage::bildschirm_para* display() const { return bp_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fit_page();
  const chart::horoskop* a_ = nullptr;
  const chart::horoskop* b_ = nullptr;
  const storage::bildschirm_para* bp_ = nullptr;
  const analysis::orb_tables_t* orbs_ = nullptr;
  std::vector<int> selected_;
  std::vector<chart::horoskop> members_;
  analysis::AnalysisParams params_;
  int mode_ = 1;
  bool clock_ = false;
  int clock_hour_ = 0, clock_minute_ = 0;
  std::unique_ptr<TablePainter> painter_;
};

}  // namespace views

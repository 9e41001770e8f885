#pragma once

#include <string>
#include <vector>

namespace cli {

int cmd_positions(const std::vector<std::string>& args);
int cmd_houses(const std::vector<std::string>& args);
int cmd_bench_chart(const std::vector<std::string>& args);
int cmd_atlas(const std::vector<std::string>& args);
int cmd_countries(const std::vector<std::string>& args);
int cmd_chart(const std::vector<std::string>& args);
int cmd_db(const std::vector<std::string>& args);
int cmd_aaf_import(const std::vector<std::string>& args);
int cmd_aaf_export(const std::vector<std::string>& args);
int cmd_doc_info(const std::vector<std::string>& args);
int cmd_v3_import(const std::vector<std::string>& args);
int cmd_backup(const std::vector<std::string>& args);
// Only when the Qt drawing layer is built (TARVIC_HAVE_VIEWS).
int cmd_render(const std::vector<std::string>& args);

}  // namespace cli

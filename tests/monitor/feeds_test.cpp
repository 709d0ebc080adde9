// The spool and the feeds to a real VictoriaMetrics and a real Mosquitto.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "monitor/http_delivery.h"
#include "monitor/mqtt_delivery.h"
#include "monitor/private_files.h"
#include "monitor/spool.h"
#include "monitor/spool_sender.h"
#include "tests/file_text.h"
#include "tests/monitor/test_servers.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using test::Eventually;
using test::FileText;
using test::ServerKind;
using test::TemporaryFolder;
using test::TestServer;

constexpr SpoolSender::Timing kQuickRetries{std::chrono::milliseconds{100},
                                            std::chrono::milliseconds{400}};

unsigned Mode(const fs::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(SpoolTest, KeepsWholeBatchesInOrderAcrossRestartsUntilTaken) {
  TemporaryFolder temporary;
  const fs::path folder = temporary.Path() / "state" / "spool";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::all);
  std::string error;
  {
    const auto spool = Spool::Open(folder, error);
    ASSERT_TRUE(spool) << error;
    for (const char* batch : {"a\n", "bb\n", "ccc\n"}) {
      ASSERT_TRUE(spool->Append(batch, error)) << error;
    }
  }
  std::ofstream(folder / "0000000000000004.batch.part") << "half a bat";
  const auto spool = Spool::Open(folder, error);
  ASSERT_TRUE(spool) << error;
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_FALSE(fs::exists(folder / "0000000000000004.batch.part"));
  EXPECT_EQ(Mode(folder / "0000000000000001.batch"), 0600u);
  ASSERT_EQ(spool->Waiting(), 3u);
  std::vector<SpoolBatch> oldest = spool->Oldest(5);
  ASSERT_EQ(oldest.size(), 2u);
  EXPECT_EQ(oldest[0].content + oldest[1].content, "a\nbb\n");
  spool->RemoveThrough(oldest[1].sequence);
  ASSERT_TRUE(spool->Append("d\n", error));
  oldest = spool->Oldest(0);
  ASSERT_EQ(oldest.size(), 1u);
  EXPECT_EQ(oldest[0].content, "ccc\n");
  spool->SetAsideOldest();
  EXPECT_EQ(FileText(folder / "rejected" / "0000000000000003.batch"), "ccc\n");
  EXPECT_EQ(spool->Oldest(100)[0].sequence, 4u);
}

struct AddressCase {
  const char* url;
  bool mqtt;
  const char* shown;
  const char* user;
  const char* password;
};

TEST(ServerAddressTest, CredentialsAreTakenOutOfWhatIsShown) {
  const AddressCase cases[] = {
      {"http://alice:s%3Acret@127.0.0.1:8086/write?db=noise", false,
       "http://127.0.0.1:8086/write?db=noise", "alice", "s:cret"},
      {"127.0.0.1:8428", false, "http://127.0.0.1:8428/write", "", ""},
      {"https://db.example/write?u=bob&db=n&p=pw", false, "https://db.example:443/write?db=n",
       "bob", "pw"},
      {"mqtts://carol:pw@broker", true, "mqtts://broker:8883", "carol", "pw"},
      {"broker.lan", true, "mqtt://broker.lan:1883", "", ""},
  };
  for (const AddressCase& row : cases) {
    std::string error;
    const auto address = ParseServerAddress(
        row.url, row.mqtt ? MqttDelivery::Rules() : HttpDelivery::Rules(), {}, error);
    ASSERT_TRUE(address) << row.url << ": " << error;
    EXPECT_EQ(address->Shown(), row.shown);
    EXPECT_EQ(address->user, row.user);
    EXPECT_EQ(address->password, row.password);
  }
  std::string error;
  EXPECT_FALSE(ParseServerAddress("ftp://eve:secret@x", HttpDelivery::Rules(), {}, error));
  EXPECT_EQ(error.find("secret"), std::string::npos) << error;

  TemporaryFolder folder;
  const fs::path secrets = folder.Path() / "secrets";
  ASSERT_TRUE(WriteSyncedFile(secrets, "dave:hunter2\n", error));
  const auto address =
      ParseServerAddress("mqtt://ignored:x@b", MqttDelivery::Rules(), secrets, error);
  ASSERT_TRUE(address) << error;
  EXPECT_EQ(address->user + "/" + address->password, "dave/hunter2");
  fs::permissions(secrets, fs::perms::group_read, fs::perm_options::add);
  EXPECT_FALSE(ParseServerAddress("mqtt://b", MqttDelivery::Rules(), secrets, error));
  EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;
  EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
}

// The feeds' messages, kept for the checks.
struct Reports {
  std::mutex mutex;
  std::vector<std::string> lines;
  SpoolSender::Report Sink() {
    return [this](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    };
  }
  std::string All() {
    std::lock_guard lock(mutex);
    std::string all;
    for (const std::string& line : lines) {
      all += line + "\n";
    }
    return all;
  }
};

// The points of `metric` in VictoriaMetrics at `url`, as its export API gives them.
std::vector<std::pair<std::int64_t, double>> ExportedPoints(const std::string& url,
                                                            const std::string& metric) {
  const std::string body = test::HttpGet(url + "/api/v1/export?match%5B%5D=" + metric);
  std::vector<std::pair<std::int64_t, double>> points;
  for (const std::string& line : test::TextLines(body)) {
    const auto series = nlohmann::json::parse(line);
    for (std::size_t i = 0; i < series["values"].size(); ++i) {
      points.emplace_back(series["timestamps"][i].get<std::int64_t>(),
                          series["values"][i].get<double>());
    }
  }
  return points;
}

TEST(FeedTest, LineProtocolOutlivesAServerOutageAndArrivesOnceInOrder) {
  const auto server = TestServer::Start(ServerKind::VictoriaMetrics);
  ASSERT_TRUE(server);
  TemporaryFolder folder;
  std::string error;
  const auto spool = Spool::Open(folder.Path() / "spool", error);
  const auto address = ParseServerAddress(server->Url(), HttpDelivery::Rules(), {}, error);
  ASSERT_TRUE(spool && address) << error;
  HttpDelivery delivery(*address);
  Reports reports;
  SpoolSender sender(*spool, delivery, "the server", reports.Sink(), kQuickRetries);
  const auto point = [&](int second) {
    ASSERT_TRUE(spool->Append("t,site=s level=" + std::to_string(40 + second) + " " +
                                  std::to_string(1'700'000'000 + second) + "000000000\n",
                              error));
    sender.Wake();
  };
  point(1);
  ASSERT_TRUE(Eventually([&] { return spool->Waiting() == 0; }));
  server->Kill();
  for (int second = 2; second <= 4; ++second) {
    point(second);
  }
  ASSERT_TRUE(Eventually([&] { return reports.All().find("does not take") != std::string::npos; }));
  EXPECT_EQ(spool->Waiting(), 3u);
  ASSERT_TRUE(server->Restart());
  ASSERT_TRUE(Eventually([&] { return spool->Waiting() == 0; })) << reports.All();
  // The first batch again, as after a crash between the server's answer and the removal.
  point(1);
  ASSERT_TRUE(Eventually([&] { return spool->Waiting() == 0; }));
  test::HttpGet(server->Url() + "/internal/force_flush");
  const std::vector<std::pair<std::int64_t, double>> expected{{1'700'000'001'000, 41},
                                                              {1'700'000'002'000, 42},
                                                              {1'700'000'003'000, 43},
                                                              {1'700'000'004'000, 44}};
  EXPECT_EQ(ExportedPoints(server->Url(), "t_level"), expected);
  EXPECT_NE(reports.All().find("the server takes the data again"), std::string::npos);
}

}  // namespace
}  // namespace halvane

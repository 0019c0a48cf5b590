#include "tools/cli_datexj_channel.h"

#include <filesystem>
#include <iostream>

#include "base/data_dir.h"
#include "datexj/datexj_libraries.h"
#include "datexj/datexj_params.h"
#include "datexj/learning/program_transaction_numbers.h"
#include "datexj/learning/tan_list_supply.h"
#include "datexj/transfers/headless_connection.h"
#include "tools/cli_data_set.h"

namespace tools {

std::unique_ptr<datexj::TDatexJTransferChannel> MakeCliDatexJChannel(TCliDataSet& set,
                                                                     std::string_view line) {
  // The accounts' TAN lists of the data set, unless others were installed.
  static datexj::TTanListSupply lists;
  datexj::TransactionNumberSupply* tans = datexj::ProgramTransactionNumbers();
  if (tans == nullptr) tans = &lists;
  const datexj::DatexJParams params = set.User().DatexJParams;
  const std::string chosen =
      line == "profil" ? datexj::LineForComPort(params.ComPort) : std::string(line);
  const datexj::DatexJBlock block = datexj::ToBlock(params);
  const datexj::LineSettings settings = datexj::LineSettingsFromBlock(block.data());
  datexj::DatexJTransferHooks hooks;
  hooks.connect = [chosen, settings]() -> std::unique_ptr<datexj::DatexJConnection> {
    std::string why;
    auto connection = datexj::HeadlessDatexJConnection::Open(chosen, settings, true, why);
    if (!connection) std::cerr << "kassiopa-cli: Datex-J: " << why << "\n";
    return connection;
  };
  hooks.tans = tans;
  hooks.directory = base::DataDirectory();
  std::string senderName = set.User().OwnerName;
  if (!set.User().OwnerAddress.empty()) senderName += " " + set.User().OwnerAddress;
  return std::make_unique<datexj::TDatexJTransferChannel>(
      [&set, senderName]() -> std::optional<datexj::DatexJTransferSources> {
        return datexj::DatexJTransferSources{&set.Buch(), &set.Accounts(), senderName};
      },
      std::move(hooks));
}

}  // namespace tools

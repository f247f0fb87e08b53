#pragma once

#include <string>

namespace tandrel {

// Holds a device address for one row's work, so that no two rows' sessions reach one address
// at once (two records with one address, or one device listed twice): the second waits until
// the first lets go. The hold is process-wide and keyed by the address text alone, so rows at
// one address behind two adapters are served one after the other as well.
class AddressLease {
  public:
    explicit AddressLease(std::string address);
    ~AddressLease();
    AddressLease(const AddressLease&) = delete;
    AddressLease& operator=(const AddressLease&) = delete;

  private:
    std::string m_address;
};

}  // namespace tandrel

#pragma once
// Restores, for the life of the object, the permission checks that root normally passes
// over, for tests of files and folders that may not be read or written.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qmtest {

class PermissionChecks {
 public:
  PermissionChecks() {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~PermissionChecks() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionChecks(const PermissionChecks&) = delete;
  PermissionChecks& operator=(const PermissionChecks&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

}  // namespace qmtest

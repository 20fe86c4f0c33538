#pragma once
// A registry value of the prefix changed for one test and put back afterwards: the tests point
// shell associations (the browser's https handler and the like) at programs that record what
// they are given.
#include <windows.h>

#include <string>

namespace qmt {

// The default value of a key under HKEY_CLASSES_ROOT, set to `value` while this lives.
class ClassesValue {
 public:
  ClassesValue(const std::string& key, const std::string& value) : key_(key) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
      char old[1024] = {};
      DWORD size = sizeof old - 1, type = 0;
      had_ = RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
             ERROR_SUCCESS;
      if (had_) old_ = old;
      RegCloseKey(k);
    }
    set_ = RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size())) == ERROR_SUCCESS;
  }
  ~ClassesValue() {
    if (had_)
      RegSetValueA(HKEY_CLASSES_ROOT, key_.c_str(), REG_SZ, old_.c_str(),
                   static_cast<DWORD>(old_.size()));
    else
      RegDeleteKeyA(HKEY_CLASSES_ROOT, key_.c_str());
  }
  ClassesValue(const ClassesValue&) = delete;
  ClassesValue& operator=(const ClassesValue&) = delete;
  bool set() const { return set_; }

 private:
  std::string key_, old_;
  bool had_ = false, set_ = false;
};

}  // namespace qmt

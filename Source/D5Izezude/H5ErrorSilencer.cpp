#include "D5Izezude/H5ErrorSilencer.h"

H5ErrorSilencer::H5ErrorSilencer() {
  // Without the current printer there is nothing to restore, so printing is left alone.
  m_Saved = H5Eget_auto2(H5E_DEFAULT, &m_Function, &m_Data) >= 0;
  if (m_Saved) {
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  }
}

H5ErrorSilencer::~H5ErrorSilencer() {
  if (m_Saved) {
    H5Eset_auto2(H5E_DEFAULT, m_Function, m_Data);
  }
}

a( meta.d: b

# The executable's version block, compiled into every program and test executable.
function(vh_attach_version_block target)
endfunction()

-- The wage of a work registration as the work registration stores it: the
-- good pieces (made less scrap) times the element's wage per piece, to a
-- millionth, so that binary noise never tells a stored wage from a computed
-- one. Whole millionths by ROUND without digits: the embedded engine's ROUND
-- with digits formats and parses the number, many times dearer. The
-- registration is M, its element E.
ROUND((COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) * COALESCE(E.BER, 0) * 1000000) / 1000000

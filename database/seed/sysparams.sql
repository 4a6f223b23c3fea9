-- Columns in the order rpc_GetRParam returns them. Once the plant has edited
-- its parameters an upgrade leaves them alone.
INSERT INTO RENDSZPAR (RPARID, RENDSZNEV, ROVIDNEV, VERZIO, KIADAS,
                       TULNEV, TULCIM, TULTELFAX, TULEMAIL, TULADOSZAM, TULSZLASZAM, TULCEGJSZ,
                       FEJLNEV, FEJLVAROS, FEJLCIM, FEJLIRSZ, FEJLFAX, FEJLTEL, FEJLEMAIL,
                       LISTAFEJ)
VALUES (1, 'Raroruzed Zaveduve', 'RZV', '2.0', '2024.09.02.',
        'Tisza-Bevonat Fémfelület-kezelő Kft.', '6728 Szeged, Dorozsmai út 48.',
        '+36 62 554 310, +36 62 554 311', 'iroda@tiszabevonat.hu', '14872365-2-06',
        '11735005-20487315-00000000', '06-09-017342',
        'Maros-Info Szoftverfejlesztő Bt.', 'Szeged', 'Kálvária sugárút 23.', '6722',
        '+36 62 420 917', '+36 62 420 916', 'info@marosinfo.hu',
        'Tisza-Bevonat Kft. - 6728 Szeged, Dorozsmai út 48. - Tel.: +36 62 554 310')
ON CONFLICT (RPARID) DO NOTHING;
